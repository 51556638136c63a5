/*
 * Bridges C++ to the page's JavaScript: the EM_JS bodies run in the browser, and the functions in
 * rr wrap them, turning int answers into bool and strings into character pointers. Hooks looked up
 * on Module are optional: without them a call does nothing or answers 0.
 */
#include "engine/host/web/WebPage.h"

#include <emscripten.h>

namespace {

EM_JS(int, rampart_page_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(int, rampart_page_saves_persist, (), { return Module.rampartSaves && Module.rampartSaves.persist ? 1 : 0; });
EM_JS(void, rampart_page_sync_saves, (), { if (Module.rampartSaves) Module.rampartSaves.sync(); });
// Copies the text into a JavaScript string at once, because sharing goes on after this returns,
// when the pointer may no longer be valid. So 1 means handed over, not completed; a later refusal
// is swallowed by the empty catch.
EM_JS(int, rampart_page_share, (const char* text), {
    const t = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({ text: t }).catch(() => {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(() => {});
        return 1;
    }
    return 0;
});
EM_JS(void, rampart_page_game_shown, (), { if (Module.rampartGameShown) Module.rampartGameShown(); });
EM_JS(void, rampart_page_message, (const char* text), {
    if (Module.rampartMessage) Module.rampartMessage(UTF8ToString(text));
});
EM_JS(void, rampart_page_quit, (), { if (Module.rampartQuit) Module.rampartQuit(); });

} // namespace

namespace rr {

bool pageOnline() { return rampart_page_online() != 0; }
bool pageSavesPersist() { return rampart_page_saves_persist() != 0; }
void pageSyncSaves() { rampart_page_sync_saves(); }
bool pageShare(const std::string& text) { return rampart_page_share(text.c_str()) != 0; }
void pageGameShown() { rampart_page_game_shown(); }
void pageShowMessage(const std::string& text) { rampart_page_message(text.c_str()); }
void pageQuit() { rampart_page_quit(); }

} // namespace rr
