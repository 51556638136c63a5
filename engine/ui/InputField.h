#pragma once
// A one-line text entry. A tap focuses it; while focused it takes the typed text, Backspace and
// Enter of engine.input(). Enter, a touch elsewhere, or the field going inactive end the edit.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr::ui {

class Text;

class InputField : public Selectable {
public:
    /// Called with the whole text after every change (typing, Backspace, setText).
    UiEvent<const std::string&> onValueChanged;
    /// Called with the text when an edit ends (Enter or focus lost).
    UiEvent<const std::string&> onEndEdit;

    /// Most code points the text may hold; 0 means no limit.
    std::size_t characterLimit = 0;

    const std::string& text() const { return text_; }
    /// Replaces the text (cut to characterLimit; bad UTF-8 bytes dropped).
    void setText(std::string_view utf8);
    void setTextWithoutNotify(std::string_view utf8);

    /// The label that shows the text, and the object shown instead while the text is empty.
    void setTextComponent(Text* label);
    Text* textComponent() const;
    void setPlaceholder(SceneObject* placeholder);
    SceneObject* placeholder() const;

    bool isFocused() const { return focused_; }
    /// Starts editing (and ends the edit of any other field). Ignored when inactive or not interactable.
    void focus();
    /// Ends editing, calling onEndEdit when the field was focused.
    void blur();

    void onWake() override;
    void onDisable() override;

protected:
    void pointerClick() override { focus(); }

private:
    friend class TouchRouter;
    /// Applies this frame's keyboard input while focused.
    void type(const Input& input);
    bool assign(std::string_view utf8);
    void refreshView();

    std::string text_;
    ObjectHandle label_{}, placeholder_{};
    bool focused_ = false;
};

} // namespace rr::ui
