// The preview's figures: showing a 1 MiB entry of each kind as the pane
// first shows it, scrolling the hex view of a 1 GiB entry (a sparse file, so
// the disk holds none of it), and how long the window stops answering while
// a 4000 x 3000 PNG is previewed.
#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/HexView.h"
#include "preview/PreviewPane.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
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
        // A picture is decoded on a pool thread; the step ends when it shows.
        while (pane.infoText().startsWith(QStringLiteral("Decoding")))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

// A 4000 x 3000 photograph-like PNG of about 3 MiB: smooth shading, so that
// it compresses as a photograph does and fits in what the preview reads.
std::string bigPng() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 16 + y / 40) % 256, (y / 12) % 256,
                           (x * y / 50000 + (random() % 4 == 0)) % 256);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// The user's click on the entry arrives as an event; a timer due every
// millisecond then tells the longest time the window took to answer, until
// the picture is on screen (the timer sleeps between ticks, so that it takes
// no processor from the decoding). Time is the click to the
// picture; max_latency_ms the longest the loop was held, the click's own
// handling included.
void BM_PreviewBigPngLatency(benchmark::State& state) {
    fixture::TempDir dir;
    const std::string png = bigPng();
    fixture::writeFile(dir / "B.DAT", fixture::dataFileWithFiles({{"big.png", png}, {"t", "t"}}));
    Archive archive;
    archive.LoadDataFile(dir / "B.DAT");
    PreviewPane pane(archive);
    pane.resize(640, 400);
    pane.show();
    const NodeId picture = archive.tree().child(0, 0);
    double worstMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer sinceTick;
        double longestMs = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestMs = std::max(longestMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
            if (pane.infoText().startsWith(QStringLiteral("Picture (")))
                loop.quit();
        });
        QTimer::singleShot(0, &pane, [&] { pane.showNode(picture); });
        sinceTick.start();
        ticks.start();
        loop.exec();
        ticks.stop();
        worstMs = std::max(worstMs, longestMs);
        state.PauseTiming();
        pane.clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["max_latency_ms"] = worstMs;
    state.SetLabel(std::to_string(png.size()) + " bytes");
}
BENCHMARK(BM_PreviewBigPngLatency)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same probe over a second in which the window does nothing: the
// longest wait the machine's other work alone causes, to read the figure
// above against.
void BM_IdleLoopLatency(benchmark::State& state) {
    double worstMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            worstMs = std::max(worstMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        sinceTick.start();
        ticks.start();
        loop.exec();
    }
    state.counters["max_latency_ms"] = worstMs;
}
BENCHMARK(BM_IdleLoopLatency)->Unit(benchmark::kMillisecond)->Iterations(5);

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
