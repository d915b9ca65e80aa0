// The least a Qt Widgets program can be: one window with one button. The window's start
// time and memory are measured against it.
#include <QApplication>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPushButton button("Open FT232");
    button.show();
    return application.exec();
}
