#pragma once
// Waves of a level: their records as read from the level file, and the wave manager that starts
// them in turn, spawns their entries, removes dead units and declares the level won. The manager
// is part of TDMap; waves and their entries are created by the level load and live until the next.

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDMap;
class TDUnit;
class TDWaveProto;

/// One unit of a wave.
struct WaveEntry
{
    enum State : int
    {
        NotSpawned = -1,
        Killed = 2,
        Escaped = 3,
        OnMap = 7,
        Removing = 9,
    };

    int state = NotSpawned;
    int typeId = 0;
    int upgrade = 0;
    float x = 0.0f; // spawn time in editor units (45 per second); -1 for units made in battle
    float y = 0.0f; // lane position
    bool spawned = false;
    TDWaveProto* wave = nullptr;
};

class TDWaveProto
{
public:
    virtual ~TDWaveProto() = default;

    /// Reads one "wave" element (without the base delay).
    void loadFromXML(const tinyxml2::XMLElement* e);

    /// Advances an active wave and spawns the entries whose time has come.
    virtual int update(TDMap& map, float dt);
    /// True when every entry was killed or escaped.
    virtual bool isDone() const;
    virtual void onUnitRemoved(int /*typeId*/, int /*value*/, TDUnit* /*unit*/) {}

    /// Appends an entry made during the battle (carriers, summoners, raised dead).
    WaveEntry* addBattleEntry(int typeId, int upgrade, float y);
    /// Back to the loaded state: battle-made entries removed, the rest not spawned.
    void reset();

    int state = 0; // 0 waiting, 1 active
    float elapsed = 0.0f;
    int spawner = 0;
    int timeout = 0;
    int wipeAward = 0;
    int linked = -1;
    float scale = 1.0f;
    int spawnedCount = 0;
    std::vector<std::unique_ptr<WaveEntry>> entries;
};

/// Runs a level's waves one after another (part of TDMap's unit container).
class WaveManager
{
public:
    /// Builds the waves of a "waves" element; waves without entries are dropped.
    void loadWaves(const tinyxml2::XMLElement* wavesElement);
    void clear();
    /// Every wave back to its loaded state; timer and nextIndex are reset by the level load.
    void resetWaves();
    void resetTimers();

    /// The manager's per-frame step: removes dead units, advances the active waves, starts the next.
    void updateWaves(TDMap& map, float dt);
    /// A click on a wave hint: pays for the time saved and starts the waiting entries at once.
    /// Returns the bonus paid.
    int callWaveEarly(TDMap& map);

    std::vector<std::unique_ptr<TDWaveProto>> waves;
    std::vector<TDWaveProto*> active;
    int nextIndex = 0;
    int clearedCount = 0;
    float timer = 0.0f;
    float baseDelay = 0.0f;

    struct Hint
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    std::vector<Hint> hints;
    float hintTime = 10000000.0f;

private:
    void removeDeadUnits(TDMap& map);
    void startNextWaves(TDMap& map);
};
