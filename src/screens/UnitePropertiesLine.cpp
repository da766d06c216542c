/*
 * Draws a stat line as one text command for the label and, when there is one, a second for the
 * value; both come from a single command object whose rectangle and text change between pushes.
 */
#include "screens/UnitePropertiesLine.h"

void UnitePropertiesLine::Paint(UiDrawList& list) const {
    std::size_t tab = Value.find('\t');
    if (tab == std::string::npos) {
        Text::Paint(list);
        return;
    }
    Widget::Paint(list);  // NOLINT(bugprone-parent-virtual-call): the background only; the text is split below
    UiDrawCommand command;
    command.Kind = UiDrawCommand::Kinds::Text;
    command.Color = TextColor;
    command.FontSize = PaintedFontSize();
    command.ShrinkToFit = true;  // a long name keeps clear of its value
    command.Align = UiDrawCommand::Aligns::Left;
    UiRect rect = ScreenRect();
    // At a width of 200 and the default TabStop of 0.5, label and value get 100 each.
    float split = rect.Width * TabStop;
    command.Rect = {rect.X, rect.Y, split, rect.Height};
    command.Text = Value.substr(0, tab);
    list.Commands.push_back(command);
    // Tabs and blanks after the label are skipped, so "Attack\t 12" yields "Attack" and "12"; with
    // nothing further, only the label is drawn.
    std::size_t value = Value.find_first_not_of(" \t", tab);
    if (value == std::string::npos) return;
    command.Rect = {rect.X + split, rect.Y, rect.Width - split, rect.Height};
    command.Text = Value.substr(value);
    list.Commands.push_back(command);
}

void UnitePropertiesLine::DescribeFields(FieldTable<UnitePropertiesLine>& table) {
    Widget::DescribeFields(table);
    table.Field("Value", &UnitePropertiesLine::Value)
        .Field("FontSize", &UnitePropertiesLine::FontSize, {1, 1000})
        .Field("TextColor", &UnitePropertiesLine::TextColor, field_ranges::COLOUR)
        .Field("TabStop", &UnitePropertiesLine::TabStop, field_ranges::UNIT_INTERVAL);
}
