// A loadable module for the module tests: named exports and ordinals 7
// and 30, nothing else of its own.
extern "C" {
__attribute__((visibility("default"))) int telvana_test_module_id() { return 1; }
__attribute__((visibility("default"))) int TestAdd(int a, int b) { return a + b; }
__attribute__((visibility("default"))) int telvana_ordinal_7(int x) { return x * 7; }
__attribute__((visibility("default"))) int telvana_ordinal_30() { return 30; }
}
