# The test build runs everything under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the test.
#
# UndefinedBehaviorSanitizer leaves out its null and alignment checks: they share one
# record per pointer access in the data of every object and program, which nearly doubled
# the build's size (a 20 MB object for a heavy widget file, 11.5 MB without). A null
# dereference still stops the test as AddressSanitizer's SEGV report, and x86 reads
# unaligned data as it is. Line tables (-g1) are all that the reports' stack traces
# read; the variables' debug information stays out for the same reason.
if(TARSINE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,alignment -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=address,undefined)
endif()
