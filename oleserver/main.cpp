#include "kvolewrapperapp.h"

#include <QCoreApplication>

// The embedding server of the graph document type. A container starts it with
// "-Embedding" and talks to it over its standard input and output (see kvoleframework.h);
// "/RegServer" and "/UnregServer" write and remove the type's entries in the class
// registry and end.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    KvOleWrapperApp server;
    if (!server.InitInstance(QCoreApplication::arguments().mid(1)))
        return server.ExitInstance();
    application.exec();
    return server.ExitInstance();
}
