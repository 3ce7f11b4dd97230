#pragma once

#include "testdatabase.h"
#include "ui/mainwindow.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A main window started on a test database holding a handful of tickets, its list open and its
// model watched by QAbstractItemModelTester (a broken model contract ends the test run).
// Errors the window would show are collected in `errors`.
class ListFixture : public ::testing::Test {
protected:
    TestDatabase database;
    TestSite site;
    QStringList errors;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<QAbstractItemModelTester> modelTester;

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ui::MainWindow> startWindow();
    // The list once its rows have arrived (an action before may have started reading it anew).
    tickets::TicketListing &listing() const;
    // Lets the event loop run until the list's rows have arrived.
    void arrive() const;
    int gridColumn(const QString &fieldName) const;
    void selectCell(int row, const QString &fieldName);
    void selectRows(const QList<int> &rows);
    QStringList listedNumbers() const; // CISLODOKLA of every listed row, in order
    QString currentNumber() const;
    QString workingFile(const QString &name) const;
};
