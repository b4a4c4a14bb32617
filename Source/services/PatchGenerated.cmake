# Patches one file that soapcpp2 generated, so that the update services' wire format holds on
# Debian's gSOAP 2.8.124 (see SoapWire.h). Every patch must apply exactly as often as expected;
# when soapcpp2's output changes, the build stops here instead of going on unpatched.
#
#   cmake -DFILE=<generated file> -DFAMILY=<fw|app> -DKIND=<serializers|proxy>
#         [-DRECORDS=<record;...>] [-DOPERATIONS=<count> -DFAULT_CHECKS=<count>]
#         -P PatchGenerated.cmake

cmake_minimum_required(VERSION 3.16)

foreach(var FILE FAMILY KIND)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "PatchGenerated: ${var} not given")
    endif()
endforeach()
file(READ "${FILE}" text)

function(count_of haystack needle out)
    set(n 0)
    string(LENGTH "${needle}" step)
    while(TRUE)
        string(FIND "${haystack}" "${needle}" at)
        if(at EQUAL -1)
            break()
        endif()
        math(EXPR n "${n} + 1")
        math(EXPR at "${at} + ${step}")
        string(SUBSTRING "${haystack}" ${at} -1 haystack)
    endwhile()
    set(${out} ${n} PARENT_SCOPE)
endfunction()

# Replaces every occurrence of old by new in text, failing unless there are exactly `expected`.
function(patch what old new expected)
    count_of("${text}" "${old}" found)
    if(NOT found EQUAL ${expected})
        message(FATAL_ERROR "PatchGenerated: ${FILE}: ${what}: found ${found} times, "
                            "expected ${expected}; soapcpp2's output has changed, review the patch")
    endif()
    string(REPLACE "${old}" "${new}" text "${text}")
    set(text "${text}" PARENT_SCOPE)
endfunction()

set(text "#include \"SoapWire.h\"\n${text}")

if(KIND STREQUAL "serializers")
    # Strings go out through the writer of our own: empty elements keep their end tag, CR and LF
    # become character references.
    patch("string writer"
        "SOAP_FMAC3 int SOAP_FMAC4 soap_out_std__string(struct soap *soap, const char *tag, int id, const std::string *s, const char *type)\n{\n\tif (s->empty())\n\t\treturn (soap->mode & SOAP_C_NILSTRING) ? soap_element_null(soap, tag, id, type) : soap_element_empty(soap, tag, id, type);\n\tif (soap_element_begin_out(soap, tag, soap_embedded_id(soap, id, s, SOAP_TYPE_${FAMILY}_std__string), type) || soap_string_out(soap, s->c_str(), 0) || soap_element_end_out(soap, tag))\n\t\treturn soap->error;\n\treturn SOAP_OK;\n}\n"
        "SOAP_FMAC3 int SOAP_FMAC4 soap_out_std__string(struct soap *soap, const char *tag, int id, const std::string *s, const char *type)\n{\n\treturn ::lmxSoapOutString(soap, tag, soap_embedded_id(soap, id, s, SOAP_TYPE_${FAMILY}_std__string), *s, type);\n}\n"
        1)
    # Record readers test a received type attribute against their own type name.
    foreach(record ${RECORDS})
        set(head "SOAP_FMAC3 struct ${record} * SOAP_FMAC4 soap_in_${record}(struct soap *soap, const char *tag, struct ${record} *a, const char *type)\n{\n")
        count_of("${text}" "${head}" found)
        if(NOT found EQUAL 1)
            message(FATAL_ERROR "PatchGenerated: ${FILE}: reader of ${record}: found ${found} "
                                "times, expected 1; soapcpp2's output has changed, review the patch")
        endif()
        string(FIND "${text}" "${head}" at)
        string(SUBSTRING "${text}" 0 ${at} before)
        string(SUBSTRING "${text}" ${at} -1 body)
        string(FIND "${body}" "\n}\n" close)
        string(SUBSTRING "${body}" 0 ${close} reader)
        string(SUBSTRING "${body}" ${close} -1 after)
        set(text "${reader}")
        patch("type test of ${record}"
            "\tif (soap_element_begin_in(soap, tag, 0, NULL))\n\t\treturn NULL;\n\t(void)type; /* appease -Wall -Werror */\n"
            "\tif (soap_element_begin_in(soap, tag, 0, type))\n\t\treturn NULL;\n"
            1)
        set(text "${before}${text}${after}")
    endforeach()
elseif(KIND STREQUAL "proxy")
    foreach(var OPERATIONS FAULT_CHECKS)
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "PatchGenerated: ${var} not given")
        endif()
    endforeach()
    patch("answer without a fault"
        "\t\treturn soap_recv_fault(soap, 0);\n"
        "\t\treturn ::lmxSoapRecvFault(soap);\n"
        ${OPERATIONS})
    # RPC proxies test for a Fault before the answer element; it gets its code as below.
    patch("fault before the answer"
        "\tif (soap_recv_fault(soap, 1))\n"
        "\tif (::lmxSoapCheckFault(soap))\n"
        ${FAULT_CHECKS})
    patch("HTTP status line"
        "\tif (soap_begin_recv(soap)\n\t || soap_envelope_begin_in(soap)\n\t || soap_recv_header(soap)\n\t || soap_body_begin_in(soap))\n\t\treturn soap_closesock(soap);\n"
        "\tif (soap_begin_recv(soap)\n\t || soap_envelope_begin_in(soap)\n\t || soap_recv_header(soap)\n\t || soap_body_begin_in(soap))\n\t\treturn ::lmxSoapRecvFailed(soap);\n"
        ${OPERATIONS})
else()
    message(FATAL_ERROR "PatchGenerated: unknown KIND ${KIND}")
endif()

file(WRITE "${FILE}" "${text}")
