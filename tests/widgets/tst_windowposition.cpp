#include "startup/settings.h"
#include "widgets/windowposition.h"

#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A window with one tagged panel at the top and one tagged list inside an untagged frame.
struct Window {
    QWidget form;
    QWidget *panel;
    QWidget *frame;
    QWidget *list;

    Window()
    {
        form.setObjectName(u"ImgSelForm"_s);
        panel = child(&form, u"PanelTree"_s, 1);
        frame = child(&form, u"PanelRight"_s, 0);
        list = child(frame, u"ThumbView"_s, 2);
    }

    static QWidget *child(QWidget *parent, const QString &name, int tag)
    {
        auto *w = new QWidget(parent);
        w->setObjectName(name);
        w->setProperty("tag", tag);
        return w;
    }
};

} // namespace

class TestWindowPosition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void init() { QSettings(SettingsOrganization, SettingsApplication).clear(); }

    void withoutStoredPositionTheWindowIsCentred()
    {
        Window w;
        w.form.resize(400, 300);
        RestoreWindowPosition(&w.form);
        const QRect screen = w.form.screen()->availableGeometry();
        QCOMPARE(w.form.frameGeometry().center(), screen.center());
        QCOMPARE(w.form.size(), QSize(400, 300));
    }

    void boundsRoundTrip()
    {
        {
            Window w;
            w.form.move(12, 34);
            w.form.resize(640, 480);
            w.panel->setGeometry(5, 6, 150, 400);
            w.frame->setGeometry(160, 0, 480, 480);
            w.list->setGeometry(1, 2, 300, 200);
            SaveWindowPosition(&w.form);
        }
        QSettings store(SettingsOrganization, SettingsApplication);
        QCOMPARE(store.value(u"Positions/ImgSelForm_L"_s).toInt(), 12);
        QCOMPARE(store.value(u"Positions/ImgSelForm_H"_s).toInt(), 480);
        QCOMPARE(store.value(u"Positions/ImgSelForm_PanelTree_W"_s).toInt(), 150);
        QCOMPARE(store.value(u"Positions/ImgSelForm_ThumbView_T"_s).toInt(), 2);
        QVERIFY(!store.contains(u"Positions/ImgSelForm_PanelRight_L"_s));

        Window w;
        w.form.resize(100, 100);
        RestoreWindowPosition(&w.form);
        QCOMPARE(w.form.pos(), QPoint(12, 34));
        QCOMPARE(w.form.size(), QSize(640, 480));
        QCOMPARE(w.panel->geometry(), QRect(5, 6, 150, 400));
        QCOMPARE(w.list->geometry(), QRect(1, 2, 300, 200));
    }

    // Values missing from the store leave the window's current ones.
    void missingValuesKeepCurrentBounds()
    {
        QSettings(SettingsOrganization, SettingsApplication)
            .setValue(u"Positions/ImgSelForm_W"_s, 700);
        Window w;
        w.form.move(3, 4);
        w.form.resize(200, 150);
        RestoreWindowPosition(&w.form);
        QCOMPARE(w.form.pos(), QPoint(3, 4));
        QCOMPARE(w.form.size(), QSize(700, 150));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestWindowPosition)
#include "tst_windowposition.moc"
