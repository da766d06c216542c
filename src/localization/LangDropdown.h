#pragma once

#include "platform/Component.h"
#include "platform/ContentTypes.h"
#include "platform/FieldTable.h"
#include "platform/Ref.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class Button;

// The language choice: one option per language name ("ENG", "РУС"), built side by side inside its
// object from OptionPrefab (a Button with a Text inside). Picking an option switches the language
// at once: the choice is stored ("Lang"), the language file loaded and every localised screen text,
// shown or hidden, put into it on the spot.
class LangDropdown : public Component {
public:
    static constexpr const char* TYPE_NAME = "LangDropdown";

    TemplateRef OptionPrefab;
    glm::vec4 SelectedColor{0.45f, 0.30f, 0.12f, 1.0f};  // the chosen option's background
    glm::vec4 OptionColor{0.20f, 0.15f, 0.09f, 1.0f};    // the others'

    void Start() override;
    // Only while there are no options yet: adds one per language name, selects the stored language
    // (the settings read first) and takes it (IndexChanged).
    void Init();
    // The player picked the option at index (out of range: nothing).
    void IndexChanged(int index);

    // The options' names in order, and the one chosen (-1 before Init).
    std::vector<std::string> OptionNames() const;
    int SelectedIndex() const { return _selected; }
    // The option's button, or none.
    Button* Option(int index) const;

    static void DescribeFields(FieldTable<LangDropdown>& table);

private:
    void ShowSelection();
    std::vector<Ref<Button>> _options;
    std::vector<std::string> _names;
    int _selected = -1;
};
