// The preview's figures: showing a 1 MiB entry of each kind as the pane
// first shows it, and scrolling the hex view of a 1 GiB entry (a sparse
// file, so the disk holds none of it).
#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/HexView.h"
#include "preview/PreviewPane.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

using namespace tarnvik;
using namespace tarnvik::ui::preview;

namespace {

constexpr std::uint32_t MiB = 1u << 20;
constexpr std::uint32_t GiB = 1u << 30;

void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 24-bit BMP of just under 1 MiB: 600 x 582 pixels.
std::string bitmap() {
    constexpr int Width = 600;
    constexpr int Height = 582;
    std::string bmp = "BM";
    putLe(bmp, 54 + Width * Height * 3, 4);
    putLe(bmp, 0, 4);
    putLe(bmp, 54, 4);
    putLe(bmp, 40, 4);
    putLe(bmp, Width, 4);
    putLe(bmp, Height, 4);
    putLe(bmp, 1, 2);
    putLe(bmp, 24, 2);
    putLe(bmp, 0, 4);
    putLe(bmp, Width * Height * 3, 4);
    bmp.append(16, '\0');
    for (int i = 0; i < Width * Height * 3; ++i)
        bmp += static_cast<char>(i * 7 / 3);
    return bmp;
}

std::string text() {
    std::string lines;
    while (lines.size() < MiB)
        lines += "A line of text in the archive, with a few words on it.\r\n";
    lines.resize(MiB);
    return lines;
}

std::string binary() {
    std::mt19937 random(7);
    std::string bytes(MiB, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// An archive of the three 1 MiB entries, open.
struct PreviewArchive {
    PreviewArchive() {
        fixture::writeFile(dir / "P.DAT",
                           fixture::dataFileWithFiles(
                               {{"binary", binary()}, {"text", text()}, {"picture", bitmap()}}));
        archive.LoadDataFile(dir / "P.DAT");
    }
    fixture::TempDir dir;
    Archive archive;
};

void BM_Preview1MiB(benchmark::State& state) {
    static PreviewArchive previewed;
    PreviewPane pane(previewed.archive);
    pane.resize(640, 300);
    pane.show();
    const NodeId entry =
        previewed.archive.tree().child(0, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        pane.showNode(entry);
        pane.repaint();
        state.PauseTiming();
        pane.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(previewed.archive.tree().text(entry)));
}
BENCHMARK(BM_Preview1MiB)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Each step jumps to a random line of the entry and paints the view, which
// reads the lines on screen.
void BM_HexScroll1GiB(benchmark::State& state) {
    fixture::TempDir dir;
    fixture::writeFile(dir / "H.DAT", fixture::dataFileWithFiles({{"x", "x"}}));
    std::filesystem::resize_file(dir / "H.DAT", std::uint64_t{GiB} + 64);
    Archive archive;
    archive.LoadDataFile(dir / "H.DAT");
    HexView view(archive);
    view.resize(640, 400);
    view.show();
    view.showEntry({32, GiB});
    std::mt19937 random(1);
    QScrollBar& bar = *view.verticalScrollBar();
    for (auto _ : state) {
        bar.setValue(static_cast<int>(random() % static_cast<unsigned>(bar.maximum() + 1)));
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_HexScroll1GiB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
