/*
 * Holds the text of a one-line entry and the state of its edit. Text arrives through assign (whole
 * replacement) or type (one frame's keys), and both redraw the view before onValueChanged runs.
 * Focus is recorded twice, in the field's own flag and as a handle on its root canvas, so focus
 * and blur must keep the two in step.
 */
#include "engine/ui/InputField.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace rr::ui {
namespace {

bool printable(std::uint32_t cp) { return cp != kBadCodePoint && cp >= 0x20 && cp != 0x7F; }

} // namespace

void InputField::setText(std::string_view utf8) {
    if (assign(utf8)) onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string_view utf8) { assign(utf8); }

bool InputField::assign(std::string_view utf8) {
    // The result is built apart from text_, so the argument may be a view of text_ itself.
    std::string clean;
    clean.reserve(utf8.size());
    std::size_t count = 0, pos = 0;
    while (pos < utf8.size()) {
        const std::uint32_t cp = decodeUtf8(utf8, pos);
        // Skipped before the limit test, so dropped characters use up no room: with a limit of 3,
        // "ab", a newline, then "cd" gives "abc".
        if (!printable(cp)) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        appendUtf8(clean, cp);
        ++count;
    }
    const bool changed = clean != text_;
    text_ = std::move(clean);
    refreshView();
    return changed;
}

void InputField::type(const Input& input) {
    bool changed = false;
    const std::string_view typed = input.typedText();
    std::size_t count = countCodePoints(text_), pos = 0;
    while (pos < typed.size()) {
        const std::uint32_t cp = decodeUtf8(typed, pos);
        if (!printable(cp)) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        appendUtf8(text_, cp);
        ++count;
        changed = true;
    }
    // Backspace acts after the typed characters: "ab" typed in the same frame as Backspace adds
    // just "a".
    if (input.backspacePressed() && !text_.empty()) {
        text_.resize(dropLastCodePoint(text_));
        changed = true;
    }
    if (changed) {
        refreshView();
        onValueChanged.invoke(text_);
    }
    if (input.enterPressed()) blur();
}

void InputField::setTextComponent(Text* label) {
    label_ = label ? label->object().handle() : ObjectHandle{};
    refreshView();
}

Text* InputField::textComponent() const {
    SceneObject* o = engine().resolve(label_);
    return o ? o->getComponent<Text>() : nullptr;
}

void InputField::setPlaceholder(SceneObject* placeholder) {
    placeholder_ = placeholder ? placeholder->handle() : ObjectHandle{};
    refreshView();
}

SceneObject* InputField::placeholder() const { return engine().resolve(placeholder_); }

void InputField::refreshView() {
    if (Text* label = textComponent()) label->setText(text_);
    if (SceneObject* p = placeholder()) p->setActive(text_.empty());
}

void InputField::focus() {
    if (focused_ || !isActiveAndEnabled() || !interactable()) return;
    // Every collected canvas is searched, since the field being edited may lie on another one. Its
    // onEndEdit runs before this field takes focus.
    std::array<Canvas*, Canvas::kMaxCanvases> canvases{};
    const int n = collectCanvases(engine(), canvases);
    for (int i = 0; i < n; ++i) {
        Canvas* c = canvases[static_cast<std::size_t>(i)];
        SceneObject* o = engine().resolve(c->focused_);
        InputField* other = o ? o->getComponent<InputField>() : nullptr;
        if (other && other != this) other->blur();
    }
    focused_ = true;
    if (Canvas* mine = canvasOf(object())) mine->focused_ = object().handle();
}

void InputField::blur() {
    if (!focused_) return;
    // Cleared before onEndEdit, so a handler that calls blur again returns at once.
    focused_ = false;
    if (Canvas* mine = canvasOf(object()); mine && mine->focused_ == object().handle()) mine->focused_ = {};
    onEndEdit.invoke(text_);
}

void InputField::onWake() {
    Selectable::onWake();
    refreshView();
}

void InputField::onDisable() {
    Selectable::onDisable();
    blur();
}

} // namespace rr::ui
