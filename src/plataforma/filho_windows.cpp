// Nothing here on Windows: CreateProcessW answers a failure to start by itself, with no fork
// between the caller and the program to report it across (see processo_windows.cpp).
