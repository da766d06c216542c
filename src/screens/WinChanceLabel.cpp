/*
 * Turns the state of a background battle estimate into a label text. Start replaces the estimate,
 * Update polls it and rewrites the text when the number to show differs from _written, and Stop
 * drops it.
 */
#include "screens/WinChanceLabel.h"

#include "battle/WinChance.h"
#include "platform/Widget.h"
#include "turns/MainController.h"

#include <string>

// Defined here, where WinChance is a complete type, because unique_ptr needs that to delete it.
WinChanceLabel::WinChanceLabel() = default;
WinChanceLabel::~WinChanceLabel() = default;

void WinChanceLabel::Start(UniteSquad* attacker, UniteSquad* defender) {
    Stop();
    // No value to show equals -3, so the next Update writes the text even if the number is the
    // same as before.
    _written = -3;
    if (!attacker || !defender || attacker == defender) return;
    _estimate = std::make_unique<WinChance>(*attacker, *defender, WinChance::SeedFor(*attacker, *defender));
}

void WinChanceLabel::Stop() { _estimate.reset(); }

bool WinChanceLabel::IsCounting() const { return _estimate && !_estimate->IsReady(); }

int WinChanceLabel::Percent() const {
    std::optional<int> percent = _estimate ? _estimate->Percent() : std::nullopt;
    return percent.value_or(-1);
}

bool WinChanceLabel::Update(Text* text) {
    // Without an estimate the value is -2, which blanks the text and counts as finished; -1 alone
    // makes Update return false.
    const int shown = _estimate ? Percent() : -2;
    if (text && shown != _written) text->Value = shown == -2 ? std::string() : Format(shown);
    if (text) _written = shown;
    return shown != -1;
}

std::string WinChanceLabel::Format(int percent) {
    if (percent < 0) return MainController::LocalString(COUNTING_KEY);
    std::string text = MainController::LocalString(CHANCE_KEY);
    std::string::size_type at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(percent));
    return text;
}
