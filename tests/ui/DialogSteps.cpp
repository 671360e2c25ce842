#include "DialogSteps.h"

#include <QMessageBox>
#include <QTest>

namespace tarnvik::ui::test {

DialogScript::Step readBox(QString& text) {
    return [&text](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        QVERIFY2(box, widget.metaObject()->className());
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    };
}

} // namespace tarnvik::ui::test
