#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

VkEventSaver::VkEventSaver() : table(SqlUser::create()) {
    table->setDBName("VkSave");
    table->setTableName("event");
    table->addValueAndNames(ValueAndName::create("event", "integer"));
}

VkEventSaver* VkEventSaver::getInstance() {
    static VkEventSaver saver;
    return &saver;
}

void VkEventSaver::load() {
    const bool busy = writer.isBusy();
    noteWriteOutcome(!busy);
    if (busy && lastSaved.path == table->getPath()) {
        if (!table->hasUnwritten()) table->restore(lastSaved);
        return;
    }
    table->load();
    switch (table->getLoadResult()) {
    case SqlUser::LoadResult::KeptAside:
        keptAside = table->getKeptAsidePath();
        raise(Notice::KeptAside);
        break;
    case SqlUser::LoadResult::NoAccess:
        raise(Notice::CannotWrite);
        break;
    case SqlUser::LoadResult::Read:
    case SqlUser::LoadResult::Busy:
        break;
    }
}

int VkEventSaver::save() {
    if (table->getRows().empty()) return 0;
    noteWriteOutcome(!writer.isBusy());
    const int failed = unreported;
    unreported = 0;
    if (!table->isReadable()) {
        // The file that could not be read may be readable, or movable, by now; the table tries and refuses
        // to write over it otherwise.
        if (table->save() != 0) {
            raise(Notice::CannotWrite);
            return -1;
        }
        lastSaved = table->snapshot();
        return 0;
    }
    // A folder that is missing, not a folder or not writable fails now, so the caller hears of it; a write
    // that fails later (a full disk) is reported by the next save.
    const std::string folder = plat::FileUtils::getInstance().getWritablePath();
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        plat::log("VkEventSaver::save ~~ the save folder %s cannot be written; the values stay in memory",
                  folder.c_str());
        table->markUnwritten();
        raise(Notice::CannotWrite);
        return -1;
    }
    lastSaved = table->snapshot();
    writer.submit(lastSaved);
    return failed;
}

int VkEventSaver::flush() {
    const int code = writer.flush();
    noteWriteOutcome(true);
    return code;
}

void VkEventSaver::noteWriteOutcome(bool writerIdle) {
    SaveWriter::Outcome outcome = writer.takeOutcome();
    // A write to a folder the store no longer uses (only tests move it) says nothing about this one.
    if (outcome.failure != 0 && outcome.failedPath != table->getPath()) outcome.failure = 0;
    if (outcome.failure != 0) {
        plat::log(
            "VkEventSaver ~~ a save could not be written (code %d); the values stay in memory for the next "
            "one",
            outcome.failure);
        unreported = outcome.failure;
        // A file that refuses the statements themselves will refuse every save: it goes aside, and the next
        // save starts anew. Other failures (a full disk, a read-only folder) may pass and leave the file
        // alone.
        const int kind = outcome.failure & 0xff;
        if (writerIdle && !outcome.stored &&
            (kind == SQLITE_ERROR || kind == SQLITE_CONSTRAINT || kind == SQLITE_MISMATCH ||
             kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB) &&
            table->setAside()) {
            keptAside = table->getKeptAsidePath();
            raise(Notice::KeptAside);
        } else {
            raise(Notice::CannotWrite);
        }
    }
    // Only a write that came after the last failure, with nothing still queued, stored all memory holds.
    if (outcome.stored && writerIdle) {
        table->markWritten();
        // Saving works again: should it stop working later, the player is told again.
        toldCannotWrite = false;
    } else if (outcome.failure != 0)
        table->markUnwritten();
}

void VkEventSaver::raise(Notice notice) {
    if (notice == Notice::CannotWrite) {
        if (toldCannotWrite) return;
        toldCannotWrite = true;
    }
    if (due == Notice::None || notice == Notice::KeptAside) due = notice;
}

VkEventSaver::Notice VkEventSaver::takeNotice() {
    const Notice notice = due;
    due = Notice::None;
    return notice;
}

int VkEventSaver::getEventValue(int key) {
    scratch.clear();
    if (!table->getCowForId(key, scratch) || scratch.empty()) return -1;
    // Rows read from the file are checked on load; one that still does not read as an int counts as unset.
    return SqlValue::readInt(scratch[0]->getValue().c_str()).value_or(-1);
}

bool VkEventSaver::hasEventValue(int key) {
    scratch.clear();
    return table->getCowForId(key, scratch) && !scratch.empty();
}

void VkEventSaver::setEventValue(int key, int value) {
    scratch.clear();
    scratch.emplace_back(SqlValue::create(value));
    table->setCowForId(key, scratch);
}
