#pragma once
// The event store: integer values under integer event keys, kept between runs in the "event" table of the
// save database "VkSave". Reads and writes touch only the in-memory image; load and save move it to and from
// the file.

#include "save/SqlUser.h"

#include "plat/Ref.h"

class VkEventSaver {
public:
    static VkEventSaver* getInstance();

    // Replaces the whole image with the database rows; values set since the last save are dropped.
    void load();
    // Writes every key of the image in one transaction; nothing happens while the image is empty.
    // 0 when the values are stored.
    int save();
    // The value of the key, -1 when the key has none.
    int getEventValue(int key);
    // Whether the key holds a value (a key never written reads -1, which is also a value keys may hold).
    bool hasEventValue(int key);
    void setEventValue(int key, int value);

    SqlUser* getTable() const { return table.get(); }

private:
    VkEventSaver();

    plat::RefPtr<SqlUser> table;
    SqlRow scratch;
};
