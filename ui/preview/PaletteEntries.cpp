/*
 * Picks the entries beside a picture that could supply its palette and orders them by likelihood.
 * One pass over the folder sets aside the palettes sharing the picture's name; the rest are then
 * partitioned and appended.
 */
#include "PaletteEntries.h"

#include "EntryText.h"

#include <algorithm>

namespace tarnvik::ui::preview {

namespace {

// Entries shorter than 16 colours hold no palette worth offering.
constexpr std::uint32_t MinPaletteBytes = 48;

// Cuts at the last dot: "a.b.pal" gives "a.b", and a name without a dot is returned whole.
QString stem(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool isPaletteName(const QString& name) {
    return name.endsWith(QLatin1String(".pal"), Qt::CaseInsensitive);
}

} // namespace

QList<PaletteEntry> paletteEntries(const EntryTree& tree, NodeId picture) {
    const QString pictureStem = stem(displayName(tree.text(picture)));
    QList<PaletteEntry> entries;
    QList<PaletteEntry> ownName;
    for (NodeId sibling : tree.children(tree.parent(picture))) {
        const TEntryLocation* location = tree.location(sibling);
        if (!location || sibling == picture || location->Size < MinPaletteBytes)
            continue;
        const QString name = displayName(tree.text(sibling));
        PaletteEntry entry{shownName(tree.text(sibling)), *location, isPaletteName(name)};
        if (entry.paletteFile && stem(name).compare(pictureStem, Qt::CaseInsensitive) == 0)
            ownName.push_back(std::move(entry));
        else
            entries.push_back(std::move(entry));
    }
    // Stable, to keep the folder's order within both groups: beside sky.pcx, a.txt, b.pal, sky.pal
    // end as sky.pal, b.pal, a.txt.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const PaletteEntry& entry) { return entry.paletteFile; });
    return ownName + entries;
}

} // namespace tarnvik::ui::preview
