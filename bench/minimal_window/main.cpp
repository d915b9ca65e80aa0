// The least a Qt Widgets program can be: one window with one button. The window's start
// time and memory are measured against it, and its idle CPU time against the mail watch's.
// With --tick it also wakes once a second for nothing: what any once-a-second watch costs.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPushButton button("Open FT232");
    button.show();
    QTimer tick;
    tick.setInterval(1000);
    if (QApplication::arguments().contains("--tick")) tick.start();
    return application.exec();
}
