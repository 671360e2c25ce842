#pragma once

#include <QApplication>
#include <QLocale>
#include <QTest>

// The main function of one window test class: names sort by the user's
// locale, so the tests fix one.
#define TARNVIK_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv) {                                                              \
        QApplication application(argc, argv);                                                      \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
