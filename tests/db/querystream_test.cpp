#include "db/dberror.h"
#include "db/querystream.h"
#include "support/testdatabase.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// A result far larger than the socket buffers between server and client, so that the server is
// still sending while the test acts.
class QueryStreamTest : public ::testing::Test {
protected:
    static constexpr int LargeRows = 300000;
    TestDatabase database;
    db::QueryStream stream;
    QSignalSpy arrived{&stream, &db::QueryStream::rowsArrived};
    QSignalSpy finished{&stream, &db::QueryStream::finished};
    QSignalSpy failed{&stream, &db::QueryStream::failed};

    static QString large()
    {
        return QStringLiteral("select seq, repeat('ž', 200) from seq_1_to_%1").arg(LargeRows);
    }
    void startLarge(db::ResultSet &rows)
    {
        rows = db::ResultSet(stream.start(database.settings(), large()));
        stream.readInto(rows);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rowCount() > 0; }, 10000));
        ASSERT_TRUE(stream.isReading());
    }
    // The server threads of this test's database sending the large result.
    QString largeReaders(const QString &what)
    {
        return database.scalar(QStringLiteral("select %1 from information_schema.processlist "
                                              "where db = '%2' and info like 'select seq, %'")
                                   .arg(what, database.name()));
    }
};

TEST_F(QueryStreamTest, rowsArriveSliceBySliceWhileTheEventLoopRuns)
{
    db::ResultSet rows(stream.start(database.settings(), large()));
    EXPECT_EQ(rows.columnCount(), 2); // the columns come with the answer to the statement
    stream.readInto(rows);
    EXPECT_EQ(rows.rowCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_FALSE(stream.isReading());
    EXPECT_GT(arrived.count(), 1);
    ASSERT_EQ(rows.rowCount(), LargeRows);
    EXPECT_EQ(rows.toInteger(0, 0), 1);
    EXPECT_EQ(rows.toInteger(LargeRows - 1, 0), LargeRows);
    EXPECT_EQ(rows.text(LargeRows - 1, 1), QString(200, u'ž'));
    EXPECT_TRUE(failed.isEmpty());

    // the connection is kept for the next read, which finish() reads whole
    rows = db::ResultSet(stream.start(database.settings(), QStringLiteral("select 'ř'")));
    stream.readInto(rows);
    stream.finish();
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("ř"));
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(QueryStreamTest, aRefusedStatementThrowsAtOnceNamingIt)
{
    try {
        stream.start(database.settings(), QStringLiteral("select * from nosuch"));
        FAIL() << "no error";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nosuch")));
        EXPECT_EQ(error.statement(), QStringLiteral("select * from nosuch"));
    }
    EXPECT_FALSE(stream.isReading());
    EXPECT_THROW(stream.start(database.settings(), QStringLiteral("select 1; select 2")),
                 vk::Error);
}

TEST_F(QueryStreamTest, aCancelledReadStopsTheServerAndTheNextReadStartsAfresh)
{
    db::ResultSet rows;
    startLarge(rows);
    stream.cancel();
    EXPECT_FALSE(stream.isReading());
    EXPECT_LT(rows.rowCount(), LargeRows);
    EXPECT_TRUE(QTest::qWaitFor([this] { return largeReaders(QStringLiteral("count(*)")) == u'0'; },
                                10000));

    db::ResultSet next(stream.start(database.settings(), QStringLiteral("select 7")));
    stream.readInto(next);
    stream.finish();
    EXPECT_EQ(next.text(0, 0), QStringLiteral("7"));
    EXPECT_EQ(finished.count(), 1); // the cancelled read never finished
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(QueryStreamTest, aReadTheServerBreaksOffFailsWithItsError)
{
    const auto killReader = [this] {
        database.connection().exec(QStringLiteral("kill ") + largeReaders(QStringLiteral("id")));
    };
    db::ResultSet rows;
    startLarge(rows);
    killReader();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !failed.isEmpty(); }, 30000));
    EXPECT_FALSE(stream.isReading());
    EXPECT_TRUE(finished.isEmpty());

    startLarge(rows); // connects anew
    killReader();
    EXPECT_THROW(stream.finish(), db::DbError);
    EXPECT_FALSE(stream.isReading());
}
