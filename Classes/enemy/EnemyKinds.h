#pragma once
// Every kind of enemy a level table can name, in one table: its type number (the tables' "EnemyType", which
// is also its row in the drop table), a name for the logs, how one is made, and whether its level record's
// attack time is read (the two big bosses') or the kind keeps its own. A new kind is one row here.

class EnemyObj;

class EnemyKinds {
public:
    struct Kind {
        int type;
        const char* name;
        EnemyObj* (*create)();
        bool readsAttackTime;
    };

    // The kind of a type number, or null when no kind has it.
    static const Kind* find(int type);
    // The number of kinds; their types are 0 to count() - 1.
    static int count();
    // A new enemy of the type, or null for a type no kind has.
    static EnemyObj* create(int type);
};
