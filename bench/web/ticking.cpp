// The fair baseline for the idle cost in tools/web/bench.sh: what the game
// keeps changing while a child thinks, and nothing else. A text box with the
// focus (its cursor blinks) and a label that counts down once a second from a
// precise timer, as the game's clock does, in a window of the game's size,
// built the same way as the game.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Finestra con orologio"));
    window.setFixedSize(680, 575);
    auto *layout = new QVBoxLayout(&window);
    auto *clock = new QLabel(&window);
    auto *answer = new QLineEdit(&window);
    layout->addWidget(clock);
    layout->addWidget(answer);
    QTime left(0, 15);
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        left = left.addSecs(-1);
        clock->setText(left.toString(QStringLiteral("hh:mm:ss")));
    });
    clock->setText(left.toString(QStringLiteral("hh:mm:ss")));
    tick.start(1000);
    window.show();
    answer->setFocus();
    return QApplication::exec();
}
