// A library in the application library's place that does not export the
// entry point.
extern "C" __attribute__((visibility("default"))) int vandrelle_app_version() { return 0; }
