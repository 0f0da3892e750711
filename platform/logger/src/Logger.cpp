extern "C" void* loggerInstance() { return nullptr; }
