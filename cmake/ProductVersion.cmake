# The product version reaches code through one source, so a version change recompiles
# one file. A build of a release type carries no development tag: the About panel of
# a released plug-in shows the version alone.
function(tarsine_product_version_definitions inSource inVersion inBuildNumber)
    set_source_files_properties("${inSource}" PROPERTIES COMPILE_DEFINITIONS
        "TARSINE_PRODUCT_VERSION=\"${inVersion}\";TARSINE_PRODUCT_BUILD=${inBuildNumber};TARSINE_DEVELOPMENT_BUILD=$<IF:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>,0,1>")
endfunction()
