// Text from outside the program, cleaned where it entered, as the window shows it: in a tooltip,
// which Qt takes for rich text when it looks like markup, it reads as the characters that
// arrived, cut.
#include "gui/outside_text.h"
#include "shown_tooltip.h"

#include <QLabel>
#include <QTest>

class TOutsideTextTest : public QObject {
    Q_OBJECT

  private slots:
    void toolTipShowsTheCharactersThatArrived_data();
    void toolTipShowsTheCharactersThatArrived();
    void toolTipOfLinesCutsEachOnItsOwn();
};

// Two long lines, as the last checks of two mailboxes: the second is not cut off by the first.
void TOutsideTextTest::toolTipOfLinesCutsEachOnItsOwn() {
    const QString first(OutsideTextLimit + 10, 'a');
    const QString second(OutsideTextLimit - 10, 'b');
    QLabel widget;
    widget.setToolTip(OutsideToolTip(QStringList{first, second}));
    QCOMPARE(ShownToolTip(widget), OutsideText(first) + "\n" + second);
}

void TOutsideTextTest::toolTipShowsTheCharactersThatArrived_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString markup = "<h1 style='color:red'>BIG</h1><img src='/etc/passwd'>";
    QTest::newRow("markup") << markup << markup;
    QTest::newRow("entity") << "a &amp; b"
                            << "a &amp; b";
    QTest::newRow("runs of spaces") << "a   b"
                                    << "a   b";
    QTest::newRow("letters outside ASCII") << "zażółć 😀"
                                           << "zażółć 😀";
    QTest::newRow("at the limit") << QString(OutsideTextLimit, 'x')
                                  << QString(OutsideTextLimit, 'x');
    QTest::newRow("a 30,000-character reply")
        << QString(30000, 'x') << QString(OutsideTextLimit - 1, 'x') + u'…';
    // A character outside the BMP across the cut goes whole.
    QTest::newRow("no half of a surrogate pair")
        << QString(OutsideTextLimit - 2, 'x') + "😀😀" << QString(OutsideTextLimit - 2, 'x') + u'…';
}

void TOutsideTextTest::toolTipShowsTheCharactersThatArrived() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QLabel widget;
    widget.setToolTip(OutsideToolTip(text));
    QCOMPARE(ShownToolTip(widget), shown);
    QCOMPARE(OutsideText(text), shown);
}

QTEST_MAIN(TOutsideTextTest)
#include "outside_text_test.moc"
