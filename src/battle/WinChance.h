#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class UniteSquad;

// The chance that an attacking squad beats a defender, estimated from many battles fought by the
// battle engine between copies of the two squads as they stand now: hit points, levels,
// experience, attacks, immunities, shields, the bonuses their items and effects give, the castle
// defence. The originals are only read, once, on the calling thread, when the estimate starts;
// nothing of them is touched afterwards.
//
// The battles run on worker threads of their own (each with its own World, made and destroyed on
// its thread), so starting an estimate never waits for them: poll IsReady() once a frame. Battle i
// fights with the random source seeded by Random::Derive(seed, i), so the result depends only on
// the squads and the seed, never on the number of threads. Destroying the estimate (or Cancel)
// stops it: the workers finish the battle in hand, take no new one, and are gone when the
// destructor returns.
class WinChance {
public:
    static constexpr int BATTLES = 1000;  // battles an estimate fights by default

    // What a squad is in a battle, as plain values (no link to the squad's world).
    struct SquadCopy;
    // The squad's units that stand in its grid, with their attacks and bonuses.
    static std::shared_ptr<const SquadCopy> Copy(UniteSquad& squad);

    // Starts the estimate of `attacker` against `defender` (the attacker is the battle's Team1).
    // battles: [Limit: >= 1; less means 1]; jobs: threads that fight (0 or less: one per core).
    WinChance(UniteSquad& attacker, UniteSquad& defender, std::uint64_t seed, int battles = BATTLES, int jobs = 0);
    ~WinChance();
    WinChance(const WinChance&) = delete;
    WinChance& operator=(const WinChance&) = delete;

    // Every battle has been fought (false after a cancel).
    bool IsReady() const { return _ready.load(std::memory_order_acquire); }
    // Battles the attacker won, once ready; none before.
    std::optional<int> Wins() const;
    // The attacker's chance in percent, rounded to the nearest whole per cent, once ready.
    std::optional<int> Percent() const;
    int Battles() const { return _battles; }
    // Asks the workers to stop; returns at once. The estimate never becomes ready afterwards.
    void Cancel() { _cancelled.store(true, std::memory_order_relaxed); }
    // Battles fought so far (for tests of a cancel).
    int Fought() const { return _fought.load(std::memory_order_relaxed); }

    // The same estimate fought on the calling thread and `jobs` - 1 helpers, returning the wins
    // once every battle is fought.
    static int CountWins(UniteSquad& attacker, UniteSquad& defender, std::uint64_t seed, int battles = BATTLES,
                         int jobs = 0);

    // A seed that names an encounter: the two squads' identities (the same encounter gives the
    // same estimate, and the game's random source is left alone).
    static std::uint64_t SeedFor(const UniteSquad& attacker, const UniteSquad& defender);

private:
    class Fighter;
    void Fight();

    std::shared_ptr<const SquadCopy> _attacker;
    std::shared_ptr<const SquadCopy> _defender;
    std::uint64_t _seed = 0;
    int _battles = 1;
    int _jobs = 0;
    std::atomic<bool> _cancelled{false};
    std::atomic<bool> _ready{false};
    std::atomic<int> _fought{0};
    int _wins = 0;  // written by the job thread before _ready
    std::thread _job;
};
