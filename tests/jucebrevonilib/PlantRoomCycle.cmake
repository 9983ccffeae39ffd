# Copies the room_cycle fixture, whose families of one level include each other one
# way only, plants the include that closes a cycle among three of them, and runs the
# room order check on the copy. Run with -DPYTHON, -DCHECK, -DFIXTURE and -DCOPY.
file(REMOVE_RECURSE "${COPY}")
file(COPY "${FIXTURE}/" DESTINATION "${COPY}")
file(APPEND "${COPY}/widgets/buttons/AskingButton.h" "#include \"dialogs/Popup.h\"\n")
execute_process(COMMAND "${PYTHON}" -B "${CHECK}" "${COPY}" RESULT_VARIABLE result)
if(NOT result EQUAL 1)
    message(FATAL_ERROR "The room order check answered ${result} to a planted cycle")
endif()
