// The least a Qt Core program can be: it makes its application object and ends. Tells how
// much of ftlcd-send's start is any Qt program's.
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    return 0;
}
