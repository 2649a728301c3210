// Compiled with the core library's include path; the build must refuse it.
#include <QtWidgets/QWidget>

int probe() { return sizeof(QWidget); }
