/*
 * Builds DialogScript steps that check the dialog's type, then act on it with key presses; a
 * failed check ends the step early.
 */
#include "DialogSteps.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

namespace tarnvik::ui::test {

DialogScript::Step chooseFile(const QString& path, QString* title) {
    // The path is copied because the step runs later; a title pointer must stay valid until then.
    return [=](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        QVERIFY2(dialog, widget.metaObject()->className());
        if (title)
            *title = dialog->windowHandle() ? dialog->windowHandle()->title() : QString();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

DialogScript::Step readBox(QString& text) {
    // Held by reference, so the string must outlive the step.
    return [&text](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        QVERIFY2(box, widget.metaObject()->className());
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    };
}

} // namespace tarnvik::ui::test
