#ifndef KVOPTIONSRESOURCES_H
#define KVOPTIONSRESOURCES_H

// Registers the pictures compiled into the options library (style combos, graph
// types). The library is static, so its resources stay unregistered, and every icon
// loaded from them null, until someone asks: the widgets that show them call this
// before loading one. Any number of calls are harmless.
void kvInitOptionsResources();

#endif
