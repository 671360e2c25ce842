// Stands in for a file manager that files are dragged to in the end-to-end
// suite: a small window that accepts a drop of text/uri-list and prints the
// local path of every file it received, one a line, then a blank line.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DropTarget : public QWidget {
public:
    DropTarget() {
        setWindowTitle(QStringLiteral("Drop target"));
        setAccessibleName(QStringLiteral("Drop target"));
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }

    void dropEvent(QDropEvent* event) override {
        for (const QUrl& url : event->mimeData()->urls())
            std::printf("%s\n", qPrintable(url.toLocalFile()));
        std::printf("\n");
        std::fflush(stdout);
        event->acceptProposedAction();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    DropTarget target;
    // In a corner, out of the way of the window under test.
    target.setGeometry(800, 540, 200, 200);
    target.show();
    return application.exec();
}
