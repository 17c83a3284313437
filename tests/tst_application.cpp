/*
 * Checks style lookup, the report of an exception thrown in an event handler, the end of the event
 * loop when the window closes, and the data folder's path. The tests share one application object,
 * so a style set by one is still in force in the next. Where a message box may come up, a
 * BoxWatcher is started first: a box run with exec() blocks until the watcher's timer closes it.
 */
#include "app/application.h"
#include "app/catalogue.h"
#include "boxwatcher.h"
#include "testmain.h"
#include "window/form21.h"
#include "window/metropolisstyle.h"
#include "window/stylecatalogue.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace
{

// Stands for any handler that throws: the exception leaves a function called by Qt's event
// delivery, so the test can go on only if it is caught on the way.
class Thrower : public QWidget
{
protected:
    void mousePressEvent(QMouseEvent *) override { throw std::runtime_error("tile exploded"); }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void styleIsFoundByItsName_data();
    void styleIsFoundByItsName();
    void missingStyleShowsOneBox();
    void errorInHandlerIsShownAndTheProgramGoesOn();
    void closingEndsTheLoopWithExitCodeZero_data();
    void closingEndsTheLoopWithExitCodeZero();
    void usersDataFolderIsTheCatalogues();
};

void TestApplication::styleIsFoundByItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as named") << "Metropolis UI Green";
    QTest::newRow("lower case") << "metropolis ui green";
    QTest::newRow("upper case") << "METROPOLIS UI GREEN";
}

void TestApplication::styleIsFoundByItsName()
{
    QFETCH(QString, name);
    BoxWatcher boxes;
    QVERIFY(StyleCatalogue::trySetStyle(name));
    QCOMPARE(QApplication::style()->objectName(), MetropolisStyle::styleName());
    QVERIFY(boxes.texts.isEmpty());
}

void TestApplication::missingStyleShowsOneBox()
{
    // A known style goes in first, because an earlier test may have left the catalogue's own in
    // force; the last check can then tell that the failed lookup changed nothing.
    QApplication::setStyle(QStringLiteral("Fusion"));
    BoxWatcher boxes;
    QVERIFY(!StyleCatalogue::trySetStyle(QStringLiteral("Metropolis UI Blue")));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("Metropolis UI Blue")));
    QCOMPARE(boxes.buttons.first(), QList<QMessageBox::StandardButton>{QMessageBox::Close});
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
}

void TestApplication::errorInHandlerIsShownAndTheProgramGoesOn()
{
    Thrower widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    BoxWatcher boxes;
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(), QStringLiteral("tile exploded"));
    // The loop still runs: a second error is reported the same way.
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTRY_COMPARE(boxes.texts.size(), 2);
}

void TestApplication::closingEndsTheLoopWithExitCodeZero_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("draw 0 opens nothing") << 649090867u << QString();
    QTest::newRow("draw 1 opens the shop") << 3638990056u << "https://shop.example.com";
    QTest::newRow("draw 4 opens the home page") << 372876602u << "https://www.example.com";
}

void TestApplication::closingEndsTheLoopWithExitCodeZero()
{
    QFETCH(quint32, seed);
    QFETCH(QString, opened);
    // Declared before the window, whose opener holds a reference to it, so that it outlives the
    // window.
    QStringList calls;
    const auto form =
        Catalogue::build(QStringLiteral("http://127.0.0.1:9"), QDir::temp().filePath("catalogue"),
                         seed, [&calls](const QUrl &url) {
                             calls << url.toString(QUrl::FullyEncoded);
                             return false; // no browser: the close goes on regardless
                         });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The zero timer fires only once exec() runs the loop. A close before that would come too
    // early to end the loop, and exec() would not return.
    QTimer::singleShot(0, form.get(), &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList{opened});
}

// The path follows XDG_DATA_HOME, which the test's main sets before the application object exists.
// An organisation name would add a folder level before "Catalogue" and break the match.
void TestApplication::usersDataFolderIsTheCatalogues()
{
    // An installed catalogue keeps its movies there, as the README tells: another name would
    // lose every user's movies.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
             QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Catalogue"));
}

CATALOGUE_TEST_MAIN(TestApplication)

#include "tst_application.moc"
