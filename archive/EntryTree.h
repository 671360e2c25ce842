#pragma once

#include "LargeArray.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik {

// The kind of a node; its value is also the index of the node's picture.
enum TEntryKind : std::uint8_t { ekArchive = 0, ekFolder = 1, ekFile = 2 };

// Where a stored file's bytes lie in the archive file.
struct TEntryLocation {
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;

    friend bool operator==(const TEntryLocation&, const TEntryLocation&) = default;
};

using NodeId = std::uint32_t;
inline constexpr NodeId NoNode = UINT32_MAX;

// The number of a directory record, counted from 0 in the order of the file.
using RecordNumber = std::uint32_t;
inline constexpr RecordNumber NoRecord = UINT32_MAX;

// The entries of one archive: a root of kind ekArchive with folders and files
// below it, each node's children in the order they were added. Nodes live in
// one flat array and their names in one byte pool, so a tree of millions of
// nodes is a few allocations and never destroyed recursively.
class EntryTree {
public:
    bool empty() const { return nodes_.empty(); }
    std::size_t size() const { return nodes_.size(); }
    NodeId root() const { return empty() ? NoNode : 0; }

    std::string_view text(NodeId id) const {
        const Node& node = nodes_[id];
        return std::string_view(names_).substr(node.nameOffset, node.nameLength);
    }
    TEntryKind kind(NodeId id) const { return static_cast<TEntryKind>(nodes_[id].kind); }
    NodeId parent(NodeId id) const { return nodes_[id].parent; }
    // The node's position among its parent's children.
    std::uint32_t row(NodeId id) const { return nodes_[id].row; }
    std::uint32_t childCount(NodeId id) const { return nodes_[id].childCount; }
    NodeId child(NodeId id, std::uint32_t index) const {
        return childIds_[nodes_[id].firstChild + index];
    }
    std::span<const NodeId> children(NodeId id) const;
    // The location record of a file node; null for the root and for folders.
    // The record stays where it is for as long as the tree lives.
    const TEntryLocation* location(NodeId id) const {
        const Node& node = nodes_[id];
        return node.kind == ekFile ? &node.location : nullptr;
    }
    // The directory record a node was read from; NoRecord for the root and
    // for a Bundle's folders, which no record of their own stands for. Kept
    // beside the nodes rather than in them, as only writing needs it.
    RecordNumber record(NodeId id) const { return records_[id]; }
    // Lets the record numbers go, 4 bytes a node, for a reader that will
    // never write the archive (a mount of a million entries); record() may
    // not be asked after it.
    void dropRecords() { decltype(records_)().swap(records_); }

private:
    friend class EntryTreeBuilder;

    // 32 bytes: the kind shares a word with the name's length, which is a
    // few hundred bytes at most (a record's name field, or the archive's
    // own file name for the root). Both are of the word's type so
    // that every compiler's layout puts them together.
    struct Node {
        TEntryLocation location;
        NodeId parent;
        std::uint32_t nameOffset;
        std::uint32_t nameLength : 24;
        std::uint32_t kind : 8;
        std::uint32_t row;
        std::uint32_t firstChild;
        std::uint32_t childCount;
    };

    std::vector<Node, LargeArrayAllocator<Node>> nodes_;
    std::vector<NodeId, LargeArrayAllocator<NodeId>> childIds_;
    std::vector<RecordNumber, LargeArrayAllocator<RecordNumber>> records_;
    std::basic_string<char, std::char_traits<char>, LargeArrayAllocator<char>> names_;
};

// Grows a tree by appending children, then hands it over whole. Children are
// gathered into contiguous ranges only at the end, so adding a child to any
// node at any time costs the same.
class EntryTreeBuilder {
public:
    explicit EntryTreeBuilder(std::string_view rootText);

    NodeId root() const { return 0; }

    NodeId addChild(NodeId parent, std::string_view text, TEntryKind kind,
                    TEntryLocation location = {}, RecordNumber record = NoRecord);
    std::string_view text(NodeId id) const { return tree_.text(id); }
    // Room for what the directory can hold at most. What goes unused is
    // address space only: the tree is not copied to fit, which would touch
    // every page of it a second time.
    void reserve(std::size_t nodes, std::size_t nameBytes);

    EntryTree build() &&;

private:
    EntryTree tree_;
};

} // namespace tarnvik
