#pragma once
// What the web host asks of the page it runs in (web/index.html and its script).

#include <string>

namespace rr {

/// The browser says it is online (navigator.onLine).
bool pageOnline();
/// Saves reach IndexedDB: false when the browser gave none (private mode); then they stay in memory.
bool pageSavesPersist();
/// Copies the save folder's files into IndexedDB now (one copy at a time; a request during a copy
/// makes one more after it).
void pageSyncSaves();
/// Offers the text to the browser's share sheet where it has one, else puts it on the clipboard.
/// False when the browser has neither.
bool pageShare(const std::string& text);
/// The game's first frame is on screen: the page takes its loading bar away.
void pageGameShown();
/// A short message over the game for a few seconds.
void pageShowMessage(const std::string& text);
/// The player chose to quit: the page leaves the game the way a page can (back past it in the
/// browser's history, or a screen that offers to play again).
void pageQuit();

} // namespace rr
