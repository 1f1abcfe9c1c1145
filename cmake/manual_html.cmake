# A filled manual page as HTML, with mandoc (run as cmake -P):
#   -DMANDOC=mandoc -DPAGE=man/en/kalip.1 -DLANGUAGE=en|tr
#   -DHTML=kalip.html -DFRAGMENT=kalip.fragment.html
# HTML is a document of its own, in the page's language, with a title and a
# style to read it by; FRAGMENT is the manual's text alone, one
# <div class="manual-text" lang="LANGUAGE">, without mandoc's heading and
# foot lines or any style, for another page to hold.
file(READ ${PAGE} text)

# The page gives plain names to symbols ("sqrt tau" for √τ) on an output
# device that lacks them. mandoc cannot tell its HTML output by \*[.T] in a
# condition, so that block goes before it runs: HTML has every symbol.
set(fallback_start ".if !'\\*[.T]'utf8' \\{\\\n")
set(fallback_end "\n.\\}\n")
string(FIND "${text}" "${fallback_start}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${PAGE}: no block of plain names for symbols ('${fallback_start}')")
endif()
string(SUBSTRING "${text}" ${start} -1 rest)
string(FIND "${rest}" "${fallback_end}" length)
if(length EQUAL -1)
  message(FATAL_ERROR "${PAGE}: the block of plain names for symbols does not end")
endif()
string(LENGTH "${fallback_end}" end_length)
math(EXPR after "${start} + ${length} + ${end_length}")
string(SUBSTRING "${text}" 0 ${start} head)
string(SUBSTRING "${text}" ${after} -1 tail)
file(WRITE ${HTML}.1 "${head}${tail}")

foreach(form document fragment)
  set(options "")
  if(form STREQUAL fragment)
    set(options -O fragment)
  endif()
  execute_process(COMMAND ${MANDOC} -T html ${options} ${HTML}.1
    OUTPUT_VARIABLE ${form} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc -T html ${PAGE}: status ${status}\n${errors}")
  endif()
endforeach()

# mandoc copies the page's roff comments into a comment of its own: they are
# for the page's authors, not its readers.
string(FIND "${document}" "<!--" comment)
string(FIND "${document}" "-->" comment_end)
if(comment GREATER -1 AND comment_end GREATER comment)
  math(EXPR comment_end "${comment_end} + 3")
  string(SUBSTRING "${document}" 0 ${comment} before)
  string(SUBSTRING "${document}" ${comment_end} -1 after)
  string(REGEX REPLACE "^\n+" "" after "${after}")
  set(document "${before}${after}")
endif()

if(LANGUAGE STREQUAL tr)
  set(title "kalip: kılavuz")
else()
  set(title "kalip: manual")
endif()
string(REPLACE "<html>" "<html lang=\"${LANGUAGE}\">" document "${document}")
string(REGEX REPLACE "<title>[^<]*</title>" "<title>${title}</title>" document "${document}")
# Text in a column that reads well on a wide screen; examples that do not fit
# a narrow one scroll rather than overflow it.
string(REPLACE "  </style>" "    body { max-width: 46em; margin: 1em auto; padding: 0 1em;
      font-family: sans-serif; line-height: 1.4; }
    h1.Sh { font-size: 1.3em; margin-top: 1.5em; }
    h2.Ss { font-size: 1.1em; }
    a.permalink { color: inherit; text-decoration: none; }
    pre { overflow-x: auto; }
    table.tbl td { padding: 0 0.6em 0 0; vertical-align: top; }
  </style>" document "${document}")
file(WRITE ${HTML} "${document}")

set(text_start "<div class=\"manual-text\">")
string(FIND "${fragment}" "${text_start}" start)
string(FIND "${fragment}" "<table class=\"foot\">" foot)
if(start EQUAL -1 OR foot LESS start)
  message(FATAL_ERROR "mandoc's fragment of ${PAGE} has no manual-text before its foot")
endif()
math(EXPR length "${foot} - ${start}")
string(SUBSTRING "${fragment}" ${start} ${length} fragment)
string(STRIP "${fragment}" fragment)
string(REPLACE "${text_start}" "<div class=\"manual-text\" lang=\"${LANGUAGE}\">" fragment "${fragment}")
file(WRITE ${FRAGMENT} "${fragment}\n")
