#pragma once

#include <memory>

class Text;
class UniteSquad;
class WinChance;

// A text on a panel that shows the human player's chance to win a battle: "Win chance:
// counting…" while the estimate (WinChance, on worker threads) runs, then "Win chance: {0} %".
// The panel starts it when it opens, calls Update every frame and Stop when it closes; nothing
// ever waits for the battles.
class WinChanceLabel {
public:
    static constexpr const char* COUNTING_KEY = "Win chance: counting…";
    static constexpr const char* CHANCE_KEY = "Win chance: {0} %";

    WinChanceLabel();
    ~WinChanceLabel();
    WinChanceLabel(const WinChanceLabel&) = delete;
    WinChanceLabel& operator=(const WinChanceLabel&) = delete;

    // Starts a new estimate of attacker against defender (the one before is cancelled); either
    // none stops and shows nothing.
    void Start(UniteSquad* attacker, UniteSquad* defender);
    // Cancels the estimate; the workers are gone when it returns.
    void Stop();
    // Writes the counting text or the chance into the text (none: nothing) when it changed since
    // the last call (call it every frame; it costs a comparison); false while counting.
    bool Update(Text* text);
    bool IsCounting() const;
    // The chance in percent once counted, else -1.
    int Percent() const;

    // The text for a chance in percent, in the player's language; below 0: the counting text.
    static std::string Format(int percent);

private:
    std::unique_ptr<WinChance> _estimate;
    int _written = -3;  // the percent last written (-1 counting, -2 nothing), -3 none yet
};
