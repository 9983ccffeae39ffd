# Links run at most one per 4 GB of memory: a sanitized test binary takes more than
# a gigabyte on disk and several to link, and as many links as there are cores can
# exhaust a machine's memory while compiles would not. Several builds side by side
# on one machine share its memory: TARSINE_LINK_JOBS sets each one's share.
cmake_host_system_information(RESULT _tarsine_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _tarsine_link_jobs "${_tarsine_memory_mb} / 4096")
if(_tarsine_link_jobs LESS 1)
    set(_tarsine_link_jobs 1)
endif()
set(TARSINE_LINK_JOBS "${_tarsine_link_jobs}" CACHE STRING "Links run at once")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tarsine_link=${TARSINE_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK tarsine_link)
