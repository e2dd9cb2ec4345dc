// A second module for the module tests, told apart from the first by its id;
// the tests copy it under other names to check the search order.
extern "C" {
__attribute__((visibility("default"))) int telvana_test_module_id() { return 2; }
}
