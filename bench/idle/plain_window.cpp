// A plain Qt window with nothing in it: what any Qt program costs in
// wake-ups while it sits idle on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Plain window");
    window.resize(575, 430);
    window.show();
    return QApplication::exec();
}
