#include "db/dberror.h"
#include "db/querystream.h"
#include "support/testdatabase.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// The rows go where the list puts them: a result set made when the columns are answered. The
// large result is far larger than the socket buffers between server and client, so the server
// is still sending while the test acts.
class QueryStreamTest : public ::testing::Test {
protected:
    static constexpr int LargeRows = 300000;
    TestDatabase database;
    db::QueryStream stream;
    db::ResultSet rows;
    QSignalSpy answered{&stream, &db::QueryStream::answered};
    QSignalSpy arrived{&stream, &db::QueryStream::rowsArrived};
    QSignalSpy finished{&stream, &db::QueryStream::finished};
    QSignalSpy failed{&stream, &db::QueryStream::failed};

    void SetUp() override
    {
        QObject::connect(&stream, &db::QueryStream::answered,
                         [this](const QList<db::Column> &columns) {
                             rows = db::ResultSet(columns);
                             stream.readInto(rows);
                         });
    }
    void start(const QString &statement) { stream.start(database.settings(), statement); }
    static QString large()
    {
        return QStringLiteral("select seq, repeat('ž', 200) from seq_1_to_%1").arg(LargeRows);
    }
    void startLarge()
    {
        rows = db::ResultSet();
        start(large());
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

TEST_F(QueryStreamTest, answerAndRowsArriveSliceBySliceWhileTheEventLoopRuns)
{
    start(large());
    EXPECT_TRUE(stream.isReading()); // sent, not answered yet
    EXPECT_TRUE(answered.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_FALSE(stream.isReading());
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(rows.columnCount(), 2);
    EXPECT_GT(arrived.count(), 1);
    ASSERT_EQ(rows.rowCount(), LargeRows);
    EXPECT_EQ(rows.toInteger(0, 0), 1);
    EXPECT_EQ(rows.toInteger(LargeRows - 1, 0), LargeRows);
    EXPECT_EQ(rows.text(LargeRows - 1, 1), QString(200, u'ž'));
    EXPECT_TRUE(failed.isEmpty());

    // the connection is kept for the next read, which finish() takes to its end at once
    start(QStringLiteral("select 'ř', null"));
    stream.finish();
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("ř"));
    EXPECT_TRUE(rows.isNull(0, 1));
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(QueryStreamTest, aRefusedStatementFailsNamingIt)
{
    start(QStringLiteral("select * from nosuch"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 10000));
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("nosuch")));
    EXPECT_FALSE(stream.isReading());
    EXPECT_TRUE(answered.isEmpty());

    start(QStringLiteral("select * from nosuch"));
    try {
        stream.finish();
        FAIL() << "no error";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.statement(), QStringLiteral("select * from nosuch"));
    }
    // two statements are not sent at all
    EXPECT_THROW(start(QStringLiteral("select 1; select 2")), vk::Error);
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(QueryStreamTest, aCancelledReadStopsTheServerAndTheNextReadStartsAfresh)
{
    startLarge();
    stream.cancel();
    EXPECT_FALSE(stream.isReading());
    EXPECT_LT(rows.rowCount(), LargeRows);
    EXPECT_TRUE(QTest::qWaitFor([this] { return largeReaders(QStringLiteral("count(*)")) == u'0'; },
                                10000));

    // cancelled while the server is still working out its answer
    start(QStringLiteral("select sleep(30)"));
    stream.cancel();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return database.scalar(QStringLiteral("select count(*) from "
                                                  "information_schema.processlist where "
                                                  "info like 'select sleep%'")) == u'0';
        },
        10000));

    start(QStringLiteral("select 7"));
    stream.finish();
    EXPECT_EQ(rows.text(0, 0), QStringLiteral("7"));
    EXPECT_EQ(finished.count(), 1); // the cancelled reads never finished
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(QueryStreamTest, aReadTheServerBreaksOffFailsWithItsError)
{
    const auto killReader = [this] {
        database.connection().exec(QStringLiteral("kill ") + largeReaders(QStringLiteral("id")));
    };
    startLarge();
    killReader();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !failed.isEmpty(); }, 30000));
    EXPECT_FALSE(stream.isReading());
    EXPECT_TRUE(finished.isEmpty());

    startLarge(); // connects anew
    killReader();
    EXPECT_THROW(stream.finish(), db::DbError);
    EXPECT_FALSE(stream.isReading());
}

// The list's connection lost between two reads (its node died, or the server dropped it): the
// next read connects anew instead of failing with "Lost connection".
TEST_F(QueryStreamTest, aConnectionLostBetweenReadsIsLeftForANewOne)
{
    start(QStringLiteral("select connection_id()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    const QString reader = rows.text(0, 0);
    database.connection().exec(QStringLiteral("kill ") + reader);
    start(QStringLiteral("select connection_id()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2 || !failed.isEmpty(); }, 10000));
    EXPECT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    EXPECT_NE(rows.text(0, 0), reader);
}
