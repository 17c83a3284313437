# Joins the page's scripts, in the order given, into the one file the page loads:
# cmake -DOUTPUT=<file> -DINPUTS=<script;script;...> -P joinscripts.cmake
file(WRITE ${OUTPUT} "")
foreach(input IN LISTS INPUTS)
    file(READ ${input} text)
    file(APPEND ${OUTPUT} "${text}\n")
endforeach()
