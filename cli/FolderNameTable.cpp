#include "FolderNameTable.h"

namespace tarnvik::cli {

// A quarter more slots than nodes keeps the runs short.
FolderNameTable::FolderNameTable(std::size_t nodes)
    : key_(randomSipKey()), slots_(nodes + nodes / 4 + 16, NoNode) {}

void FolderNameTable::insert(NodeId folder, std::string_view name, NodeId node) {
    std::size_t slot = slotOf(folder, name);
    while (slots_[slot] != NoNode)
        slot = next(slot);
    slots_[slot] = node;
}

std::size_t FolderNameTable::slotOf(NodeId folder, std::string_view name) const {
    return static_cast<std::size_t>(sipHash13(key_, folder, name) % slots_.size());
}

} // namespace tarnvik::cli
