#pragma once
// The event store: integer values under integer event keys, kept between runs in the "event" table of the
// save database "VkSave". Reads and writes touch only the in-memory image; load and save move it to and from
// the file. A save hands a copy of the image to a writer thread and returns at once, so that a battle frame
// never waits for the disk.

#include "save/SaveWriter.h"
#include "save/SqlUser.h"

#include "plat/Ref.h"

class VkEventSaver {
public:
    // What the player is to be told about the save, once, on the main menu.
    enum class Notice {
        None,
        KeptAside,   // the old save could not be read; it was kept under another name and a new one started
        CannotWrite, // the save directory cannot be written; progress lasts only while the game runs
    };

    static VkEventSaver* getInstance();

    // Replaces the whole image with the database rows; values set since the last save are dropped. While a
    // save is still being written, the image becomes what that save stores, without waiting for it.
    void load();
    // Hands every key of the image to the writer; nothing happens while the image is empty. 0 when the values
    // are on their way to the file, else the code of the write that failed before (its values are in this
    // save too).
    int save();
    // Waits until every save is on disk; 0 when the last write stored its values.
    int flush();
    // The value of the key, -1 when the key has none.
    int getEventValue(int key);
    // Whether the key holds a value (a key never written reads -1, which is also a value keys may hold).
    bool hasEventValue(int key);
    void setEventValue(int key, int value);

    // The notice due, cleared by the call: each is given once.
    Notice takeNotice();
    // Where the unreadable save was moved (for the notice); empty when none was.
    const std::string& getKeptAsidePath() const { return keptAside; }

    SqlUser* getTable() const { return table.get(); }

private:
    VkEventSaver();
    // Turns failed writes into kept values and the notice, and stored ones into a clean image.
    void noteWriteOutcome(bool writerIdle);
    void raise(Notice notice);

    plat::RefPtr<SqlUser> table;
    SqlRow scratch;
    SaveWriter writer;
    // What the last save handed to the writer: the file's contents once the writer is done.
    SqlSnapshot lastSaved;
    Notice due = Notice::None;
    bool toldCannotWrite = false;
    // A write failed and no save has reported it yet.
    int unreported = 0;
    std::string keptAside;
};
