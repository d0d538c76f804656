// A small Qt program for the harness's own tests: shows an information message
// box with the caption and text given on the command line and exits 0 when it
// is answered, as a stand-in for a program under test.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    QMessageBox::information(nullptr, QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
    return 0;
}
