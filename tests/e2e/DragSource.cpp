// Stands in for a file manager in the end-to-end suite: a small window that,
// when pressed, starts a drag of the files named on its command line as
// text/uri-list, which the mouse then carries wherever the test moves it.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("Drag source"));
        setAccessibleName(QStringLiteral("Drag source"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* mime = new QMimeData;
        mime->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (const QString& path : QApplication::arguments().mid(1))
        urls.push_back(QUrl::fromLocalFile(path));
    DragSource source(urls);
    source.setGeometry(0, 0, 120, 120);
    source.show();
    return application.exec();
}
