#pragma once
// Reads the waves of the level tables and builds their enemies, with hit points that grow with the wave
// number; keeps the drop table every enemy points at; decides when a stage ends.
//
// A table is read once and kept by wave number. A wave number beyond the table's last wave reads the table
// again from its start (wave w of a table of N waves reads wave ((w - 1) mod N) + 1), while the hit-point
// bonus keeps following the real wave number, so a run never runs out of waves. Bad content is logged and
// skipped: an unreadable table gives empty waves, a record without its required attributes or with an
// unknown enemy type is left out, and an enemy type without a drop record keeps its own empty one.

#include "plat/Ref.h"

#include <map>
#include <string>
#include <vector>

class BattleWorld;
class EnemyData;
class EnemyObj;
class ItemDropData;

class LevelManager {
public:
    // Where the tables are read from (relative to the content root).
    struct Tables {
        std::string normal = "r16/LevelData4.xml";
        std::string first = "r16/LevelData7.xml";
        std::string items = "r16/ItemData.xml";
    };

    // Loads the drop table at once.
    LevelManager();
    explicit LevelManager(const Tables& tables);
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // The battle told of the progress and the floor (none: nobody is told).
    void setWorld(BattleWorld* battle) { world = battle; }

    // Reads and builds the next wave into the new-enemies list and tells the battle the progress.
    void readData();
    // At the end of a stage (a wave number that is a multiple of 9): raises the floor counter (event key
    // 7001), shows it on the HUD and answers true.
    bool isChangeMap();

    // The enemies built by the last readData, for the spawner to put on the battle layer.
    std::vector<plat::RefPtr<EnemyObj>>& getNewEnemies() { return newEnemies; }

    // The drop record of an enemy type, or null when the table has none for it.
    ItemDropData* getDropData(int enemyType) const;
    const std::vector<plat::RefPtr<ItemDropData>>& getDropTable() const { return dropTable; }

    int getWaveNumber() const { return waveNumber; }
    void setWaveNumber(int w) { waveNumber = w; }
    int getProgressStep() const { return progressStep; }
    void setProgressStep(int s) { progressStep = s; }

    // The extra hit points of every enemy of wave w.
    static int getHpBonus(int wave);
    // The number of the last wave of the table at path (0 when it has none or cannot be read).
    int getTableWaveCount(const std::string& path);

private:
    using Wave = std::vector<plat::RefPtr<EnemyData>>;
    struct Table {
        bool usable = false;
        int lastWave = 0;
        std::map<int, Wave> waves;
    };

    void loadDropTable();
    const Table& table(const std::string& path);
    // A new enemy of the record's kind for wave w, or null (logged) for an unknown type.
    EnemyObj* buildEnemy(const EnemyData& record, const std::string& path, int wave) const;

    Tables paths;
    std::vector<plat::RefPtr<EnemyData>> records;
    std::vector<plat::RefPtr<EnemyObj>> newEnemies;
    std::vector<plat::RefPtr<ItemDropData>> dropTable;
    std::map<std::string, Table> tables;
    int waveNumber = 0;
    int progressStep = 0;
    BattleWorld* world = nullptr;
};
