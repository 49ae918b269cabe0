#include "save/VkEventSaver.h"

#include <cstdlib>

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
    table->load();
}

int VkEventSaver::save() {
    return table->save();
}

int VkEventSaver::getEventValue(int key) {
    scratch.clear();
    if (!table->getCowForId(key, scratch) || scratch.empty()) return -1;
    return std::atoi(scratch[0]->getValue().c_str());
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
